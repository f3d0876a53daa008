// What the navigation flags of the attitude director and the HSI take into
// account before they trust a signal's own validity.
#pragma once

// False with a warning; unless the flag override is set, also false with the
// navigation flag cause or while the readiness is below readiness_limit.
bool navigation_signal_usable(double readiness_limit);
