// The process-wide talk front end.
#pragma once

class ADVManager {
 public:
  static ADVManager* GetInstance();
  void Release();
};
