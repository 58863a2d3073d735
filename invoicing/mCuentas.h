// Receivables and payables: the hooks that open their windows from the
// main window and the lists, above the windows.
#pragma once

#include <QString>

// The windows, with or without a party code written into their code box.
void AbrirFact_xCobrar();
void AbrirFact_xPagar();
void AbrirPorCobrar(const QString& codigo);  // the code first, then shown
void AbrirPorPagar(const QString& codigo);   // shown first, then the code

// Registers the openers of the main window's items "cobrar" and "pagar"
// and the account buttons of the client, supplier, sales and purchase
// lists. Once, at start, before or after the main window exists.
void RegistrarMenusCuentas();
