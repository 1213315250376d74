// Map object ids. Every id with a kind has its row in object_factory.cpp's table, the one place that maps
// ids to kinds; the names here are the ids that other code refers to by meaning.
#pragma once

enum eMapObjectId : int {
  kMapIdNothing = 0,
  kMapIdAttributeAdd = 9,
  kMapIdEmptyDrop13 = 13,  // spawned at run time; makes nothing
  kMapIdOttilieDrop = 15,
  kMapIdCoin = 17,  // places a pooled coin, no stage object
  kMapIdPlayerStart = 300,  // handled by the loaders, never by the factory
  kMapIdEmptyDrop421 = 421,
  kMapIdOnigiriDrop = 430,
  kMapIdEmptyDrop431 = 431,
  kMapIdEmptyDrop509 = 509,
};
