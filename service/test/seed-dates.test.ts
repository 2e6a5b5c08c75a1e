import { describe, expect, it } from "vitest";
import { openDatabase } from "../src/db/database.js";
import { seedDemo } from "../src/db/seed.js";
import { formatDate } from "../src/dates.js";

describe("demo data dates", () => {
  it("nothing seeded was made, changed or done after now, and cards are made before they are done", async () => {
    const db = openDatabase(":memory:");
    const now = new Date("2026-12-17T12:00:00Z");
    await seedDemo(db, now);
    const tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table'").pluck().all() as string[];
    const late: string[] = [];
    for (const table of tables) {
      const columns = (db.prepare(`PRAGMA table_info(${table})`).all() as { name: string }[]).map((c) => c.name);
      for (const column of ["created_at", "updated_at", "date_conclusion", "progress", "status_changed_at"].filter((c) => columns.includes(c))) {
        const count = db.prepare(`SELECT COUNT(*) FROM ${table} WHERE datetime(${column}) > ?`).pluck().get(formatDate(now)) as number;
        if (count > 0) late.push(`${table}.${column}: ${count}`);
      }
    }
    expect(late).toEqual([]);
    expect(db.prepare("SELECT COUNT(*) FROM cards WHERE date_conclusion < created_at OR progress < created_at").pluck().get()).toBe(0);
  });
});
