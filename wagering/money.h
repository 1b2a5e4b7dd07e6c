// Money is held in single-precision floats in every record and variable; arithmetic on it is
// worked in extended precision and stored back to float where a field or variable holds it,
// never rounded to cents (only amounts typed are, as they are read).
#pragma once

using Money = long double;
