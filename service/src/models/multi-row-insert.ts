import type { Statement } from "better-sqlite3";
import type { Db } from "../db/database.js";

/**
 * An inserter of many rows of one shape: `INSERT … VALUES (…), (…), …` with
 * at most `perStatement` rows a statement, each statement prepared once per
 * size it is needed at and kept. It takes the rows' values one after the
 * other in one flat list (row after row, each row's values in the tuple's
 * order), so a bulk write builds no array per row. Rows go in in the order
 * given, so the table's own ids follow that order. One call binds fewer
 * values than SQLite's limit (32766) as long as `perStatement` × the row's
 * width does.
 *
 * `head` is the statement up to VALUES; `tuple` one row's values, "?" for
 * each bound one and literals for the ones every row shares, e.g. "(?, ?, 1)".
 */
export function multiRowInsert(db: Db, head: string, tuple: string, perStatement: number) {
  const width = tuple.split("?").length - 1;
  const statements = new Map<number, Statement>();
  const statementOf = (rows: number): Statement => {
    let statement = statements.get(rows);
    if (!statement) {
      statement = db.prepare(`${head} VALUES ${Array.from({ length: rows }, () => tuple).join(", ")}`);
      statements.set(rows, statement);
    }
    return statement;
  };
  const step = perStatement * width;
  return (values: readonly unknown[]): void => {
    if (values.length % width !== 0) throw new Error(`${values.length} values are no whole rows of ${width}`);
    if (values.length <= step) {
      if (values.length > 0) statementOf(values.length / width).run(values);
      return;
    }
    for (let start = 0; start < values.length; start += step) {
      const chunk = values.slice(start, start + step);
      statementOf(chunk.length / width).run(chunk);
    }
  };
}
