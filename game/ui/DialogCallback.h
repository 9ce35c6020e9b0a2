// What a confirmation dialog calls back when it has closed: the receiver gets
// back the code the dialog was created with.
#pragma once

class DialogCallback {
  public:
    virtual void onNegativeClick(void* userData) = 0;
    virtual void onPositiveClick(void* userData) = 0;

  protected:
    ~DialogCallback() = default;
};
