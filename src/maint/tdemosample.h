#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>

#include "maint/tdemodice.h"

// What the sample estates are made of, shared by the demo estate and its large version: the
// communities' plans, the people, the pick-list items.

struct TDemoLayout {
  QString Roomtype;
  double BuildArea;
};

struct TDemoCommunityPlan {
  QString Name;
  QString Addr;
  QString Notes;
  QString HouseName;  // "%1号楼" and the like
  int Houses;
  int Floors;
  int Units;
  QList<TDemoLayout> PerFloor;  // the rooms of one floor of one unit, in door-number order
  QString Constructype;
  double PricePerMetre;  // sale price, for contract amounts
};

// Three communities: low-rise houses, high-rise towers with lifts, serviced apartments; about 400
// rooms in all.
QList<TDemoCommunityPlan> DemoCommunities();

// The orientation of the i-th room of a floor, and a room's usable area (two decimals).
QString DemoOrientation(const TDemoCommunityPlan& plan, int i);
double DemoUseArea(const TDemoCommunityPlan& plan, const TDemoLayout& layout);

QString DemoPersonName(TDemoDice& dice);
QString DemoMobile(TDemoDice& dice);
// An 18-character resident identity number with a valid check character.
QString DemoIdentityCode(TDemoDice& dice);

const QStringList& DemoInkinds();
const QStringList& DemoPaykinds();

// Adds the sample items the pick lists lack, keeping what the office entered. Raises EYlError when
// a list cannot be saved.
void MergeDemoPickLists();

// A month's consumption that looks like a household's: the same meter uses about the same every
// month, with some months higher (summer water, winter power); public meters use more.
double DemoUsage(int meterId, int month, bool water, bool isPublic);

// How a household pays its charges.
enum class TDemoHabit { Monthly, EveryTwoMonths, Quarterly, Stopped, Lump, Never };
// Draws a habit; percents are the weights in the order of TDemoHabit.
TDemoHabit DrawDemoHabit(TDemoDice& dice, const std::array<int, 6>& percents);
// The months (0 = the first billed month) in which the household comes to the desk: every month,
// every second or third, every second until a few months before the last, once, or never.
QVector<int> DemoPayMonths(TDemoHabit habit, TDemoDice& dice, int months);

// How a payment of due cents is made: transfers pay the amount due; cash at the desk is rounded up
// and gets change (a discount of 0 set, so the change is stored); now and then the cashier waives
// the cents (a discount), always for a large lump.
struct TDemoPayment {
  QVariant Disfund;  // null: no discount set
  double Payfund = 0;
  QString Notes;
  QString Paykind;  // the payment method
};
TDemoPayment DemoPayment(TDemoDice& dice, qint64 dueCents, bool lump);
