// The openers of the report windows, above them: the main window's
// "Reportes" items and the sales invoice window's two previews.
#pragma once

#include <QString>

void AbrirVistaFactura(const QString& numero);
void AbrirVistaRecibo(const QString& numero);
void AbrirRepVentas();
void AbrirRepCompras();
void AbrirRepImpuestos();

// Hooks the "Reportes" items of the main window (rep_ventas, rep_compras,
// rep_itbis) and the two preview buttons of the sales invoice window. Once,
// at start.
void RegistrarMenusReportes();
