#pragma once
// One private PostgreSQL cluster per test program (tools/pg-cluster.sh), started the first time
// a test asks for a database and stopped when the program ends; every test gets an empty
// database of its own on it. Tests that need it skip, saying why, only when PostgreSQL is not
// installed; a cluster that is installed but does not start fails them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/wait.h>

#include "platform/core/Paths.h"

#ifdef LANEDASH_HAVE_POSTGRES
#include "server/PostgresPool.h"
#endif

namespace servertest {

class PgTestCluster {
public:
    static PgTestCluster& Shared() {
        static PgTestCluster cluster;
        return cluster;
    }

    // Empty when PostgreSQL can be used; else why not, and whether that is a skip (not
    // installed) or a failure.
    const std::string& problem() const { return problem_; }
    bool IsMissing() const { return missing_; }

    // The address of a new, empty database; empty on failure (logged by the pool).
    std::string FreshDatabase() {
#ifdef LANEDASH_HAVE_POSTGRES
        if (!problem_.empty()) return {};
        const std::string name = "lanedash_test_" + std::to_string(++databases_);
        server::PostgresPool pool(url_, 1);
        server::PostgresPool::Session admin(pool);
        if (!admin.Exec("CREATE DATABASE " + name, {}, "test database not created")) return {};
        return UrlOf(name);
#else
        return {};
#endif
    }
    // The address of database `name` on the cluster.
    std::string UrlOf(const std::string& name) const { return url_.substr(0, url_.rfind('/') + 1) + name; }

    ~PgTestCluster() {
        if (dir_.empty()) return;
        if (started_) Script("stop");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    PgTestCluster() {
#ifndef LANEDASH_HAVE_POSTGRES
        missing_ = true;
        problem_ = "this build has no libpq (libpq-dev): the PostgreSQL cases are skipped";
        return;
#endif
        dir_ = engine::Paths::MakeTempDir("lanedash-pg");
        const int status = Script("start");
        if (status == 3) {
            missing_ = true;
            problem_ = "PostgreSQL is not installed (Debian package postgresql): the PostgreSQL cases are skipped";
            return;
        }
        if (status != 0) {
            problem_ = "the private PostgreSQL cluster did not start; see " + dir_ + "/pg.log";
            return;
        }
        started_ = true;
        std::getline(std::ifstream(dir_ + "/url"), url_);
        if (url_.empty()) problem_ = "the private PostgreSQL cluster gave no address";
    }

    int Script(const char* command) const {
        const std::string line = "bash '" + std::string(LANEDASH_SOURCE_DIR) + "/tools/pg-cluster.sh' " + command + " '" +
                                 dir_ + "' >/dev/null 2>" + dir_ + "/script.log </dev/null";
        const int rc = std::system(line.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    std::string dir_;
    std::string url_;
    std::string problem_;
    bool missing_ = false;
    bool started_ = false;
    std::atomic<int> databases_{0};
};

// In a test body or SetUp: skips when PostgreSQL is not installed, fails when it is but does not
// run, and otherwise gives a fresh database's address.
#define LD_FRESH_POSTGRES_DATABASE(url)                                                   \
    do {                                                                                  \
        auto& cluster_ = ::servertest::PgTestCluster::Shared();                           \
        if (cluster_.IsMissing()) GTEST_SKIP() << cluster_.problem();                     \
        ASSERT_EQ(cluster_.problem(), "");                                                \
        url = cluster_.FreshDatabase();                                                   \
        ASSERT_NE(url, "") << "no database created on the private cluster";               \
    } while (0)

} // namespace servertest
