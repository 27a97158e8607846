// Closed-form antiderivatives behind the spread matrix of the Backus-Gilbert
// Abel inversion. With theta_c(x) = arcsin(sqrt(c / x)) for x >= c, each is
// an antiderivative in its first argument a (the upper bound x) and is used
// only in differences at two values of a with the same remaining arguments:
//
//   AbelIntegralA(a, b, c)    of (x - b)^2 theta_c(x)
//   AbelIntegralB(a, b, c)    of (x - b)^2 theta_c(x)^2
//   AbelIntegralC(a, b, c, d) of (x - b)^2 theta_c(x) theta_d(x)
//
// Their domain is a >= c, d and c, d > 0 (a = 1 is the outer radius squared);
// b enters as a polynomial of degree 2. Outside the domain they give
// infinities or NaN, which the callers treat as invalid. The branches a = c
// (A and B) and d = c (C, which is then B) are exact comparisons: C has a
// term ln((c - d)^2 ...) that grows without bound as d approaches c, though
// its differences in a stay finite.
#pragma once

double AbelIntegralA(double a, double b, double c);
double AbelIntegralB(double a, double b, double c);
double AbelIntegralC(double a, double b, double c, double d);
