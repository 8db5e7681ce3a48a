// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

void vxTimeInit();
void vxTimeDone();
// Seconds since SDL started.
float vxTimeGetTime();
void vxTimeDelay(int nMilliseconds);
