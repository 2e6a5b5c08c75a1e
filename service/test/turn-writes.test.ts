import { describe, expect, it, vi } from "vitest";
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
    const log: string[] = [];
    const write = turnWriter<number>(db, (values) => log.push(`committed ${values.join(",")}`));
    const insert = (v: string) =>
      write(() => Number(db.prepare("INSERT INTO t (v) VALUES (?)").run(v).lastInsertRowid)).then((id) => {
        log.push(`answered ${id}`);
        return id;
      });
    const outcomes = await Promise.allSettled([insert("a"), insert("a"), insert("b")]);
    expect(outcomes.map((o) => o.status)).toEqual(["fulfilled", "rejected", "fulfilled"]);
    expect(outcomes[2]).toEqual({ status: "fulfilled", value: 2 });
    expect(values(db)).toEqual(["a", "b"]);
    // what the kept writes answered is seen once, before any caller goes on
    expect(log).toEqual(["committed 1,2", "answered 1", "answered 2"]);
    // a later turn gets a transaction of its own
    await insert("c");
    expect(values(db)).toEqual(["a", "b", "c"]);
    expect(log.slice(3)).toEqual(["committed 3", "answered 3"]);
  });

  it("hands a failure after the commit to the callers of the kept writes, their rows staying", async () => {
    const db = table();
    const write = turnWriter<unknown>(db, () => {
      throw new Error("no one to tell");
    });
    const outcomes = await Promise.allSettled([write(() => db.exec("INSERT INTO t (v) VALUES ('a')")), write(() => db.exec("INSERT INTO t (v) VALUES ('a')"))]);
    expect(outcomes.map((o) => (o.status === "rejected" ? (o.reason as Error).message : o.status))).toEqual(["no one to tell", expect.stringContaining("UNIQUE")]);
    expect(values(db)).toEqual(["a"]);
  });

  it("rejects every write of a turn whose commit fails, keeping none", async () => {
    const db = table();
    db.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY); CREATE TABLE child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    db.pragma("foreign_keys = ON");
    const committed = vi.fn();
    const write = turnWriter<unknown>(db, committed);
    const outcomes = await Promise.allSettled([write(() => db.exec("INSERT INTO t (v) VALUES ('a')")), write(() => db.exec("INSERT INTO child (p) VALUES (9)"))]);
    expect(outcomes.map((o) => o.status)).toEqual(["rejected", "rejected"]);
    expect(values(db)).toEqual([]);
    expect(committed).not.toHaveBeenCalled();
  });
});
