// The radio-altitude callouts of the final descent: the 100-above and
// minimums calls relative to MDA_ALT and the fixed heights from 2500 ft down
// to 10 ft. Each is said once, then re-armed by a climb or after landing.
// They run in SERVER's update and play on the sound player's callout channel.
#pragma once

// Starts at most one callout: the first not yet said whose window holds RA,
// and only while descending faster than 20 ft/min.
void callout_tick(double vertical_speed);
// Right after the tick: a climb well above minimums or a speed below 30 kt
// re-arms the approach calls; 2500 and 1000 need their own climbs.
void callout_rearm(double airspeed);
