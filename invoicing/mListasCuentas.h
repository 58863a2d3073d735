// The list fillers of the receivables and payables windows.
#pragma once

#include <QString>

class ListView;

// Each appends one row per record of sql, reading the columns by name, and
// selects the first row. A failed query (its message shown) adds nothing.
// Parties: codigo, nombre, identificacion, telefono, fax (_cli / _prov);
// none gives "No existen facturas pendientes".
void verclientespendientes(ListView* lvw, const QString& sql);
void verproveedorespendientes(ListView* lvw, const QString& sql);
// Invoices: codigo_fac, total, abono, saldo, fecha, fecha_vencimiento; none
// gives "No existen facturas pendientes con el código relacionado".
void verfacturaspendientes(ListView* lvw, const QString& sql);
// Payments: num_abono, valor_abono, fecha_abono; no message when empty.
void verabonos(ListView* lvw, const QString& sql);
