// A person's personal templates: found by line, made on request, at most
// 100.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/records.h"
#include "tally/templates.h"

TEST(PersonalTemplate, FoundByLineMadeOnRequest) {
    fx::call_set c = fx::small_call();
    staff_rec *ann = c.ann;
    EXPECT_EQ(personal_template(ann, c.med_call->id, 0), nullptr); // no table yet
    EXPECT_EQ(ann->templates, nullptr);
    line_template_rec *t = personal_template(ann, c.med_call->id, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->line, c.med_call->id);
    EXPECT_STREQ(t->name, "Med call");
    EXPECT_EQ(personal_template(ann, c.med_call->id, 0), t);
    EXPECT_EQ(personal_template(ann, c.med_call->id, 1), t); // not made twice
    EXPECT_EQ(personal_template(ann, c.surg_call->id, 0), nullptr);
    EXPECT_EQ(personal_template(ann, 9999, 1), nullptr); // no such line
    EXPECT_EQ(personal_template(c.bo, c.med_call->id, 0), nullptr);
    // An entry without a name is a free one.
    t->name[0] = 0;
    EXPECT_EQ(personal_template(ann, c.med_call->id, 0), nullptr);
    // Every entry taken: nothing more is made.
    for (int i = 0; i < MAX_PERSONAL_TEMPLATES; i++) {
        ann->templates[i].name[0] = 'x';
        ann->templates[i].line = (int16_t)(10000 + i);
    }
    EXPECT_EQ(personal_template(ann, c.surg_call->id, 1), nullptr);
    EXPECT_EQ(personal_template(ann, 10005, 0), &ann->templates[5]);
}
