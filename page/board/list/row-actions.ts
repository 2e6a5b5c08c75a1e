// What a list row's menu may do, by the environment role that may do it (the
// service checks again).
import type { ListRow } from "./list-row";

export interface RowActions {
  canMove: boolean;
  canDelete: boolean;
  move: (row: ListRow) => void;
  remove: (row: ListRow) => void;
}
