#pragma once
// Program-wide objects owned by the application that must go as soon as its teardown starts.
// Left to go with the application's other children, a network client went after the event
// dispatcher that its transfer thread still wakes with every answer it hands over.
class QObject;

// Deletes object (unless it went before) when the application's teardown starts, in the
// order of Qt's post routines: the object handed over last goes first.
void deleteAtTeardown(QObject* object);
