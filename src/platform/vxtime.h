#pragma once

void vxTimeInit();
void vxTimeDone();
// Seconds since SDL started.
float vxTimeGetTime();
void vxTimeDelay(int nMilliseconds);
