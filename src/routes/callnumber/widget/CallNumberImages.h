#pragma once
// The pictures of the call-number page, the kitchen display and the take-meal screen are
// compiled into this static library; each screen registers them before it draws.
void initCallNumberImages();
