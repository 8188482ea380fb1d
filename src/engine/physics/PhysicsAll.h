#pragma once
// Everything of the 2D physics layer in one include.

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TileGridCollider2D.h"
