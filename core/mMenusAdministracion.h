// The opener of the options window, above it.
#pragma once

// Registers the opener of the item "params" (menu "Configuración", toolbar
// key "config", fMenu and the sign-in's costing warning): fOpciones, modal.
// Once, at start.
void RegistrarMenusAdministracion();
