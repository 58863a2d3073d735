/*
 * Registers, under the item key "params", an opener that shows the options window through
 * fOpciones::Mostrar.
 */
#include "mMenusAdministracion.h"

#include "fOpciones.h"
#include "frmContenedor.h"

void RegistrarMenusAdministracion()
{
    RegistrarAbridor(QStringLiteral("params"), [] { fOpciones::Mostrar(); });
}
