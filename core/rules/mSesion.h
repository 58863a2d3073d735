// The signed-in company and user as the store holds them now: the company's
// descriptive values that the documents print, the rewrite of a password
// kept as typed, and the administrator gate.
#pragma once

#include <QString>

namespace ado {
class Recordset;
}

// The company's name, identification, address, regime and footer lines
// from the current row of rs into the sign-in values.
void CopiarDatosEmpresa(ado::Recordset& rs);

// The signed-in company's row read again into those values, once it was
// saved: the next receipt or invoice prints what it says now. The costing
// method and the counters are not read again.
void ReleerDatosEmpresa();

// After a sign-in with clave accepted against guardada, the stored value of
// the user named nombre: a password kept as typed (earlier versions), or a
// hash of weaker settings, is stored again as a fresh hash, in the row that
// still holds guardada, and the file keeps no copy of the old value. A
// failure is not told: the sign-in stands and the next one tries again.
// Returns the value the store now holds.
QString RenovarClave(const QString& nombre, const QString& guardada, const QString& clave);

// The administrator gate: level "Administrador" and the user's own password
// typed again. Once signed in, both are the user's row as stored now, so a
// changed password, a lower level or a removed user counts at once; before
// (at the sign-in window) the chosen user's level and the password of any
// administrator of the chosen company. False after the refusal's message
// ("No tiene los privilegios para ejecurtar la acción" or "Clave
// incorrecta", or the error check's when the store could not be read);
// nothing else is done.
bool PuertaAdministrador();
