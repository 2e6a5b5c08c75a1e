import Database from "better-sqlite3";
import { beforeEach, describe, expect, it } from "vitest";
import { keepPreparedStatements, type Db } from "../src/db/database.js";

let db: Db;
beforeEach(() => {
  db = new Database(":memory:");
  db.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
  db.prepare("INSERT INTO t (name) VALUES ('a'), ('b'), ('c')").run();
  keepPreparedStatements(db, 2);
});

describe("kept prepared statements", () => {
  it("hand back the statement compiled for the same text, and one per row mode, so no caller changes another's rows", () => {
    const sql = "SELECT id, name FROM t ORDER BY id";
    const rows = db.prepare(sql);
    const ids = db.prepare(sql).pluck();
    expect(db.prepare(sql)).toBe(rows);
    expect(db.prepare(sql).pluck()).toBe(ids);
    expect(ids).not.toBe(rows);
    expect(ids.all()).toEqual([1, 2, 3]);
    expect(rows.get()).toEqual({ id: 1, name: "a" });
    expect(db.prepare(sql).raw().get()).toEqual([1, "a"]);
    expect(db.prepare(sql).expand().get()).toEqual({ t: { id: 1, name: "a" } });
    expect(ids.pluck(false)).toBe(rows);
    // the held ones read as they did
    expect(ids.get()).toBe(1);
    expect(rows.all()).toHaveLength(3);
    expect(() => db.prepare("DELETE FROM t WHERE id = 0").pluck()).toThrow(TypeError);
  });

  it("give a statement walking its rows to nobody else: the same text inside the walk runs on its own", () => {
    const sql = "SELECT id FROM t WHERE id >= ? ORDER BY id";
    const seen: number[][] = [];
    for (const row of db.prepare(sql).iterate(1) as Iterable<{ id: number }>) {
      seen.push((db.prepare(sql).all(row.id) as { id: number }[]).map((r) => r.id));
    }
    expect(seen).toEqual([[1, 2, 3], [2, 3], [3]]);
  });

  it("keep the most recently used, compiling again what fell out, and write through kept statements", () => {
    const insert = db.prepare("INSERT INTO t (name) VALUES (?)");
    const count = db.prepare("SELECT COUNT(*) AS n FROM t");
    db.prepare("SELECT name FROM t WHERE id = ?");
    expect(db.prepare("SELECT COUNT(*) AS n FROM t")).toBe(count);
    expect(db.prepare("INSERT INTO t (name) VALUES (?)")).not.toBe(insert);
    db.prepare("INSERT INTO t (name) VALUES (?)").run("d");
    db.prepare("INSERT INTO t (name) VALUES (?)").run("e");
    expect(db.prepare("SELECT COUNT(*) AS n FROM t").get()).toEqual({ n: 5 });
    expect(() => db.prepare("SELECT nope FROM t")).toThrow(/no such column/);
  });
});
