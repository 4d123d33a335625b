#pragma once

#include <QtGlobal>
#include <array>

// The eight slanted first legs of a bent route, in the order they are evaluated.
// The name says: columns per step toward the margin, up or down, rows per step.
enum class Leg { L2u1 = 0, L1u1, L1u2, L0u1, L2d1, L1d1, L1d2, L0d1 };

// One dot entered into the routing grid, with the results of its route search.
// Every field is 0 when the record is made.
struct gDot {
  qint64 x = 0;  // centre, canvas pixels
  qint64 y = 0;
  qint64 indexPlus10 = 0;    // 10 + position in Grid::my_gDot; also its footprint code
  qint64 endCol = 0;         // rightmost footprint column
  qint64 startCol = 0;       // leftmost footprint column
  qint64 dia = 0;            // kept with the dot; the routing does not read it
  qint64 leftRight = 0;      // margin column: 1 left, 2 right, 0 none
  qint64 foundWay = 0;       // last leg search: 0 none, 1 a free left leg, 2 a free right leg
  qint64 nodeY = 0;          // bend y, canvas pixels; -10 / -20 mark a straight route
  qint64 nodeX = 0;          // bend x, canvas pixels; same markers
  qint64 directionWent = 0;  // edge a route was made to: 0 none, 1 left, 2 right
  qint64 recordID = 0;
  qint64 dotID = 0;

  // Leg end cells per side (index 0 left, 1 right) and leg; -1 in both when not free.
  std::array<std::array<qint64, 8>, 2> legCol{};
  std::array<std::array<qint64, 8>, 2> legRow{};

  qint64& legColOf(qint64 side, Leg leg) { return legCol[side - 1][static_cast<int>(leg)]; }
  qint64& legRowOf(qint64 side, Leg leg) { return legRow[side - 1][static_cast<int>(leg)]; }

#define DIVEVAZUD_LEG_FIELDS(prefix, side, leg)                                  \
  qint64& prefix##leg##Col() { return legColOf(side, Leg::L##leg); }             \
  qint64& prefix##leg##Row() { return legRowOf(side, Leg::L##leg); }             \
  qint64 prefix##leg##Col() const { return legCol[side - 1][int(Leg::L##leg)]; } \
  qint64 prefix##leg##Row() const { return legRow[side - 1][int(Leg::L##leg)]; }
  DIVEVAZUD_LEG_FIELDS(lt, 1, 2u1)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 1u1)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 1u2)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 0u1)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 2d1)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 1d1)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 1d2)
  DIVEVAZUD_LEG_FIELDS(lt, 1, 0d1)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 2u1)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 1u1)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 1u2)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 0u1)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 2d1)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 1d1)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 1d2)
  DIVEVAZUD_LEG_FIELDS(rt, 2, 0d1)
#undef DIVEVAZUD_LEG_FIELDS
};
