#pragma once

#include "framework/trep.h"

// The report every screen of this system prints with: a TRep that carries the company's name,
// telephone, fax, address and postcode and the operator's login name as the variables u_Company,
// u_Tel, u_Fax, u_Address, u_Zip and u_Operator, as they are at the moment of printing.
class TProjRep : public TRep {
 public:
  explicit TProjRep(QWidget* parent = nullptr) : TRep(parent) { AddProjectVariables(); }
};
