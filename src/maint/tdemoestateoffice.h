#pragma once

// The office part of the demo estate: a cashier and an accountant with the rights their work
// needs (no password yet: the first login asks for one), the office's name and contact when none
// was entered, and a web link in the tools menu. Rows already there are kept. Runs inside the demo estate's
// transaction.
class TDemoEstateOffice {
 public:
  // The login names of the cashier and the accountant.
  static constexpr const char* Cashier = "wangcn";
  static constexpr const char* Accountant = "likj";
  // The share of the amount due the demo cashier may give as a discount, in percent.
  static constexpr double CashierDiscountLimit = 5;

  // Answers the number of operators added.
  static int Fill();
};
