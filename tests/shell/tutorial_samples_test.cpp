// The tutorials' support files: every topic of the chooser (and the
// duty-hours box) has a script the reader plays to its end, every sample a
// script opens is there, and each sample is exactly what our own writer
// makes of the schedule built here. TARVEX_WRITE_SAMPLES=1 writes the
// samples anew into resources/tut when the builders change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/hooks.h"
#include "schedfile/writer.h"
#include "shell/tutorial.h"
#include "support/files.h"

namespace {

const std::string tut_source = std::string(TARVEX_TEST_DATA) + "/../../resources/tut/";

const char *const topics[] = {"block", "call", "clinic", "ml_ov", "att", "ersh", "ov_res", "dutyhrs"};

// Puts a person on a call or shift line on a day, both ways round.
void on_line(service_rec *line, staff_rec *p, int index) {
    fx::set_day(line, index, p->id);
    fx::set_day(p, index, line->id << 4 | fx::DAY_CODE_LINE);
}

void build_resident() {
    fx::block_schedule(2025);
    const char *types[] = {"PGY1", "PGY2", "PGY3"};
    const char *names[] = {"Ann Lee",   "Bo Chen", "Cy Diaz",  "Di Eng",   "Eve Fox", "Gus Hale",
                           "Ida Jones", "Jo Kim",  "Kai Lund", "Lea Moss", "Max Nye", "Noa Ortiz"};
    const char *rotations[] = {"ICU", "Wards", "Clinic", "Emergency", "Nights", "Elective"};
    service_rec *svc[6];
    for (int i = 0; i < 6; i++) svc[i] = fx::service(rotations[i]);
    for (int t = 0; t < 3; t++) {
        skill_rec *type = fx::skill(types[t]);
        fx::page(PAGE_BLOCK, types[t], type->id);
        for (int k = 0; k < 4; k++) {
            staff_rec *p = fx::person(names[t * 4 + k], type->id);
            for (int col = 1; col <= 13; col++) fx::put_block(p, col, svc[(col + k + t) % 6]->id);
        }
    }
}

// A call schedule of 2025 with one staff type, its people and lines; each
// line is covered in turn through January.
void build_calls(const char *type_name, const char *const *people, int n_people,
                 const std::function<void(std::vector<service_rec *> *)> &lines, int page_type,
                 const char *page) {
    fx::call_schedule(2025);
    skill_rec *type = fx::skill(type_name);
    fx::page(page_type, page);
    std::vector<staff_rec *> staff;
    for (int i = 0; i < n_people; i++) staff.push_back(fx::person(people[i], type->id));
    std::vector<service_rec *> ls;
    lines(&ls);
    for (int day = 1; day <= 31; day++)
        for (size_t l = 0; l < ls.size(); l++) on_line(ls[l], staff[(day + l * 2) % staff.size()], day);
}

void build_moonlight() {
    const char *people[] = {"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng", "Eve Fox", "Gus Hale"};
    build_calls(
        "Moonlighter", people, 6,
        [](std::vector<service_rec *> *ls) {
            service_rec *m = fx::service("Moonlighting");
            ls->push_back(fx::line("Night float", m));
            ls->push_back(fx::line("Weekend call", m));
        },
        PAGE_CALL, "Moonlighting");
}

void build_attending() {
    const char *people[] = {"Ann Lee", "Bo Chen",  "Cy Diaz",   "Di Eng",
                            "Eve Fox", "Gus Hale", "Ida Jones", "Jo Kim"};
    build_calls(
        "Attending", people, 8,
        [](std::vector<service_rec *> *ls) {
            service_rec *med = fx::service("Medicine"), *surg = fx::service("Surgery");
            service_rec *cards = fx::service("Cardiology");
            ls->push_back(fx::line("Med call", med));
            ls->push_back(fx::line("Med night", med));
            ls->push_back(fx::line("Surg call", surg));
            ls->push_back(fx::line("Cards call", cards));
        },
        PAGE_CALL, "Call");
}

void build_ershifts() {
    const char *people[] = {"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng", "Eve Fox", "Gus Hale", "Ida Jones"};
    build_calls(
        "ER physician", people, 7,
        [](std::vector<service_rec *> *ls) {
            service_rec *er = fx::service("Emergency");
            const struct {
                const char *name;
                int start, end; // quarter hours
            } shifts[] = {{"Day", 28, 60}, {"Evening", 60, 92}, {"Night", 92, 28}};
            for (const auto &s : shifts) {
                service_rec *l = fx::line(s.name, er);
                l->shift_start = s.start;
                l->shift_end = s.end;
                ls->push_back(l);
            }
        },
        PAGE_SHIFT, "ER shifts");
}

const struct {
    const char *name;
    void (*build)();
} samples[] = {{"resident", build_resident},
               {"moonlight", build_moonlight},
               {"attending", build_attending},
               {"ershifts", build_ershifts}};

// The writer's output for the schedule now in memory.
std::string written() {
    char *buf = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&buf, &size);
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    int rc = write_schedule(fp, &info);
    fclose(fp);
    std::string text = rc == 0 && buf ? std::string(buf, size) : "";
    free(buf);
    return text;
}

// The text without the lines that hold the moment of writing and the day
// the program was built.
std::string without_moments(const std::string &text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        if (line.compare(0, 5, "TIME=") && line.compare(0, 5, "LAPO=") && line.compare(0, 5, "BLDT="))
            out += line;
        at = end;
    }
    return out;
}

TEST(TutorialSamples, each_sample_is_our_writers_output) {
    bool rewrite = getenv("TARVEX_WRITE_SAMPLES") != nullptr;
    for (const auto &s : samples) {
        s.build();
        std::string path = tut_source + s.name + ".sch";
        if (rewrite) {
            FILE *f = fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr) << path;
            std::string all = written();
            fwrite(all.data(), 1, all.size(), f);
            fclose(f);
        }
        std::string want = without_moments(written());
        ASSERT_FALSE(want.empty()) << s.name;
        EXPECT_EQ(without_moments(read_file(path)), want) << s.name << ": run with TARVEX_WRITE_SAMPLES=1";
        clear_schedule();
    }
}

// Every topic's script reads to its end; every sample a script opens is there.
TEST(TutorialSamples, every_topic_has_a_script_that_plays_to_its_end) {
    for (const char *topic : topics) {
        std::string text = read_file(tut_source + topic + ".tut");
        ASSERT_FALSE(text.empty()) << topic;
        journal_rec ev[400];
        int n = tutorial_script_events(text.c_str(), ev, 400);
        ASSERT_GT(n, 0) << topic;
        EXPECT_LT(n, 400) << topic;
        EXPECT_EQ(ev[n - 1].message, (unsigned)TUT_END_LEVEL) << topic;
        size_t o = text.find("\\-O");
        if (o != std::string::npos) {
            const char *sample = tutorial_sample_name(text.c_str() + o + 3);
            ASSERT_NE(sample, nullptr) << topic;
            EXPECT_FALSE(read_file(tut_source + sample + ".sch").empty()) << topic << " opens " << sample;
        }
    }
}

} // namespace
