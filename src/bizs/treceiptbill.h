#pragma once

#include "bizs/rreceipt.h"

// Receipts: store, load, delete, audit and browse. A receipt pays each charge it points at; the
// database lets one charge be paid by one receipt line only.
class TReceiptBill {
 public:
  // Refusals of a collection whose charges moved under the cashier: the room's charges are to be
  // loaded again.
  static constexpr const char* ChargeChangedText = "费用已变动";
  static constexpr const char* ChargePaidText = "费用已被其他收款单收取";

  // Stores the receipt and its lines in one transaction. Before anything is written each charge is
  // locked and checked: it must still exist with the amount the cashier saw and be paid by no
  // other receipt; otherwise nothing is stored, message holds one of the two texts above and
  // chargesChanged is set. The totals stored are those of the lines saved; the change follows
  // from them. A receipt without a room or without lines, or with less received than due after
  // the discount, is refused; so is a new receipt by an operator without the right to collect,
  // and a discount beyond the operator's limit (a share of the amount due, none without the
  // discount right). On success the record carries its key, code and making time.
  static bool Save(RReceipt& receipt, QString* message, bool* chargesChanged = nullptr);
  static bool Load(int id, RReceipt& receipt);
  // Deletes the receipt and its lines in one transaction (maker only, while not audited, with the
  // right to delete receipts); its charges are unpaid again.
  static bool Delete(int id, QString* message);
  // Audits the receipt, or withdraws its audit (its auditor only); needs the right to audit
  // receipts. The update carries the guard.
  static bool ToggleAudit(int id, QString* message);
  // The payment method of the operator's latest receipt ("" when none): the counter's default.
  static QString LastPaykind(const QString& login);
  static int PriorId(int id);
  static int NextId(int id);

  // Money of the collection screen, compared in cents.
  // The change: received - (total - discount); null while no discount was set.
  static QVariant Change(double total, const QVariant& discount, double received);
  // A discount may reach the total due, not exceed it.
  static bool DiscountAllowed(double limit, double discount);
  static QString DiscountRefusal(double limit);
};
