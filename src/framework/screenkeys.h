#pragma once

// Every grid-layout key and every report-group number of the program, in one place. A grid
// keeps its column layout under its layout key (table syscols); a list prints with the report
// templates of its report group (table report). The numbers are stored in the database, so an
// existing number never changes meaning.

namespace GridLayout {
// Pick dialogs and pickers
constexpr int RoomPick = 1001;
constexpr int CommunityPick = 1005;
constexpr int HousePick = 1006;
constexpr int MeterPick = 1018;
constexpr int ResidentPick = 1028;
// Estate register
constexpr int Communities = 1003;
constexpr int Houses = 1004;
constexpr int Rooms = 1007;
constexpr int Owners = 1024;
constexpr int Residents = 1025;
// Fee items and meters
constexpr int FarePrices = 1008;
constexpr int FareItems = 1009;
constexpr int Meters = 1017;
// Bills, readings and shares
constexpr int BillLines = 1010;
constexpr int BillOpen = 1016;
constexpr int MeterShares = 1019;
constexpr int ReadingQuery = 1020;
constexpr int PublicReadingQuery = 1021;
// Dues and receipts
constexpr int FareQuery = 1022;
constexpr int ReceiptLines = 1023;
constexpr int ReceiptList = 1026;
constexpr int ReceiptView = 1027;
constexpr int PaymentNotice = 1029;
// Statistics
constexpr int RoomFareTotal = 1030;
constexpr int HouseFareTotal = 1031;
constexpr int RoomCollection = 1032;
constexpr int ItemCollection = 1033;
// Day-end report
constexpr int DayEnd = 1034;
constexpr int DayEndMethods = 1035;
constexpr int DeletedReceipts = 1036;
}  // namespace GridLayout

namespace ReportGroup {
constexpr int Owners = 1001;
constexpr int Residents = 1002;
constexpr int Bill = 1003;
constexpr int Receipt = 1004;
constexpr int ReceiptList = 1005;
constexpr int PaymentNotice = 1006;
constexpr int RoomFareTotal = 1007;
constexpr int HouseFareTotal = 1008;
constexpr int RoomCollection = 1009;
constexpr int ItemCollection = 1010;
constexpr int ReadingQuery = 1011;
constexpr int PublicReadingQuery = 1012;
constexpr int FareQuery = 1013;
constexpr int FareItems = 1014;
constexpr int Meters = 1015;
constexpr int Communities = 1016;
constexpr int Houses = 1017;
constexpr int Rooms = 1018;
// The papers a resident or an accountant receives, each with a layout of its own
constexpr int NoticePaper = 1019;
constexpr int DayEnd = 1020;
}  // namespace ReportGroup
