// Allocation failures on demand for the tests of the phase kernels: the
// core allocates its work data with new (std::nothrow) and must turn every
// failure into its error code, leaking nothing. This test binary replaces
// the two nothrow forms of operator new; disarmed they allocate as usual.
#pragma once

namespace allocfail {

// Makes the n-th nothrow allocation from now on fail (n >= 1); 0 disarms.
void FailAt(long n);
// True when the armed failure has happened since the last FailAt.
bool Failed();

// Runs call() with the n-th allocation failing for n = 1, 2, ... until a
// run makes no more allocations than n - 1; check(n) follows every run
// whose allocation failed. Answers the number of runs with a failure.
template <class Call, class Check>
long ForEachFailure(Call call, Check check) {
  long n = 1;
  for (;; ++n) {
    FailAt(n);
    call();
    const bool failed = Failed();
    FailAt(0);
    if (!failed) return n - 1;
    check(n);
  }
}

}  // namespace allocfail
