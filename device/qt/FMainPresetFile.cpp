// Opening a preset file while connected: its commands sent to the device.
#include "mainwindow/FMain.h"
