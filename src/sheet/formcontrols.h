/*
 * Hands its includers the form style header and the bare name QWidget.
 */
#pragma once

#include "platform/formstyle.h"

class QWidget;
