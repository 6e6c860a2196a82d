// SPDX-License-Identifier: GPL-3.0-or-later
// Links the whole core library into a program that has Qt Core and Gui only:
// any use of a widget or the printer in the core leaves a symbol unresolved.
int main() {
    return 0;
}
