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

// A watched global forgets its record when the record is freed (and only
// then), and every watched global forgets when the document goes: the page
// the tallies counted, the line a box edits, never a freed record.
staff_rec *watched_person;
page_rec *watched_page;

TEST_F(RecordHooks, AWatchedGlobalForgetsItsRecordWhenItIsFreed) {
    ASSERT_EQ(watch_record(&watched_person), 1);
    EXPECT_EQ(watch_record(&watched_person), 0) << "a global is watched once";
    ASSERT_EQ(watch_record(&watched_page), 1);
    int ames = new_obj(OBJ_STAFF, "Ames"), bell = new_obj(OBJ_STAFF, "Bell");
    watched_person = (staff_rec *)find_obj(OBJ_STAFF, ames);
    ASSERT_NE(watched_person, nullptr);
    delete_obj(OBJ_STAFF, bell);
    EXPECT_EQ(watched_person, (staff_rec *)find_obj(OBJ_STAFF, ames)) << "another record's going leaves it";
    delete_obj(OBJ_STAFF, ames);
    EXPECT_EQ(watched_person, nullptr);

    watched_page = (page_rec *)find_obj(OBJ_PAGE, new_obj(OBJ_PAGE, "Calls"));
    watched_person = (staff_rec *)find_obj(OBJ_STAFF, new_obj(OBJ_STAFF, "Cole"));
    ASSERT_NE(watched_page, nullptr);
    clear_schedule();
    EXPECT_EQ(watched_page, nullptr);
    EXPECT_EQ(watched_person, nullptr);
}

} // namespace
