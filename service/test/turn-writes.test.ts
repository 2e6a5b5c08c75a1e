import { describe, expect, it } from "vitest";
import Database from "better-sqlite3";
import { turnWriter } from "../src/db/turn-writes.js";

const table = () => {
  const db = new Database(":memory:");
  db.exec("CREATE TABLE t (v TEXT NOT NULL UNIQUE)");
  return db;
};
const values = (db: Database.Database) => db.prepare("SELECT v FROM t ORDER BY rowid").pluck().all();

describe("turnWriter", () => {
  it("commits a turn's writes together, undoing only the one that throws", async () => {
    const db = table();
    const write = turnWriter(db);
    const insert = (v: string) => write(() => Number(db.prepare("INSERT INTO t (v) VALUES (?)").run(v).lastInsertRowid));
    const outcomes = await Promise.allSettled([insert("a"), insert("a"), insert("b")]);
    expect(outcomes.map((o) => o.status)).toEqual(["fulfilled", "rejected", "fulfilled"]);
    expect(outcomes[2]).toEqual({ status: "fulfilled", value: 2 });
    expect(values(db)).toEqual(["a", "b"]);
    // a later turn gets a transaction of its own
    await insert("c");
    expect(values(db)).toEqual(["a", "b", "c"]);
  });

  it("rejects every write of a turn whose commit fails, keeping none", async () => {
    const db = table();
    db.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY); CREATE TABLE child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    db.pragma("foreign_keys = ON");
    const write = turnWriter(db);
    const outcomes = await Promise.allSettled([write(() => db.exec("INSERT INTO t (v) VALUES ('a')")), write(() => db.exec("INSERT INTO child (p) VALUES (9)"))]);
    expect(outcomes.map((o) => o.status)).toEqual(["rejected", "rejected"]);
    expect(values(db)).toEqual([]);
  });
});
