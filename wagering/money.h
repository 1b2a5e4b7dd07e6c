// Money is held in single-precision floats in every record and variable. What a record stores is
// worked in whole cents (common/amounts.h: wholeCents, addMoney); the figures a dialog only shows
// (coverage, offers) are worked in extended precision.
#pragma once

using Money = long double;
