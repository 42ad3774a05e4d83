// The reset hooks: the model tells every registered routine of a record
// made, a record freed and the document cleared, without naming them.
#include <gtest/gtest.h>

#include <string>

#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"

namespace {

std::string heard; // one letter per call: M made, F freed, D document cleared

void listen(obj_rec *r, int kind, int event) {
    if (event == DOCUMENT_CLEARED) {
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(kind, -1);
    }
    heard += event == RECORD_MADE ? 'M' : event == RECORD_FREED ? 'F' : 'D';
}

class RecordHooks : public testing::Test {
  protected:
    void SetUp() override {
        clear_schedule();
        heard.clear();
        ASSERT_EQ(add_record_hook(listen), 1);
    }
    void TearDown() override {
        remove_record_hook(listen);
        clear_schedule();
    }
};

TEST_F(RecordHooks, MadeFreedAndClearedReachTheRoutine) {
    int id = new_obj(OBJ_STAFF, "Ames");
    ASSERT_NE(id, 0);
    EXPECT_EQ(heard, "M");
    ASSERT_NE(delete_obj(OBJ_STAFF, id), nullptr);
    EXPECT_EQ(heard, "MF");
    new_obj(OBJ_SERVICE, "Ward");
    heard.clear();
    clear_schedule();
    // The document first, then each record as it is freed.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], 'D');
    EXPECT_NE(heard.find('F'), std::string::npos);
}

TEST_F(RecordHooks, ARoutineIsListedOnceAndCanBeTakenOff) {
    EXPECT_EQ(add_record_hook(listen), 0);
    new_obj(OBJ_STAFF, "Bell");
    EXPECT_EQ(heard, "M");
    EXPECT_EQ(remove_record_hook(listen), 1);
    EXPECT_EQ(remove_record_hook(listen), 0);
    new_obj(OBJ_STAFF, "Cole");
    EXPECT_EQ(heard, "M");
    EXPECT_EQ(add_record_hook(nullptr), -1);
    add_record_hook(listen); // TearDown takes it off again
}

} // namespace
