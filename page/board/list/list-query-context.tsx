// The view every table and cell of the list reads: the environment, the
// typed search and the board view the column pages are asked with; and the
// query keys a change of a row cancels, patches and invalidates.
import { useQueryClient, type QueryKey } from "@tanstack/react-query";
import { createContext, useCallback, useContext, type ReactNode } from "react";
import type { BoardView } from "../data/board-types";
import { findBoardQueryKeys, findColumnQueryKeys } from "../data/query-keys";

export interface ListKanbanQuery {
  environmentId: number;
  searchText: string;
  boardView: BoardView;
}

const ListKanbanQueryContext = createContext<ListKanbanQuery | null>(null);

export function ListKanbanQueryProvider({ value, children }: { value: ListKanbanQuery; children: ReactNode }) {
  return <ListKanbanQueryContext.Provider value={value}>{children}</ListKanbanQueryContext.Provider>;
}

export function useListKanbanQueryContext(): ListKanbanQuery {
  const value = useContext(ListKanbanQueryContext);
  if (!value) throw new Error("useListKanbanQueryContext must be used within ListKanbanQueryProvider");
  return value;
}

/**
 * The cached column pages (of one column, or all) and board answers of the
 * list's view; when none is cached, the families' keys for the environment.
 */
export function listQueryKeys(client: ReturnType<typeof useQueryClient>, query: ListKanbanQuery, columnId?: number | string): QueryKey[] {
  const view = { environmentId: query.environmentId, ...query.boardView };
  let keys: QueryKey[] = [...findColumnQueryKeys(client, view, columnId), ...findBoardQueryKeys(client, view)];
  if (keys.length === 0) {
    keys = [
      columnId === undefined ? ["pipeline-cards-by-column", query.environmentId] : ["pipeline-cards-by-column", query.environmentId, columnId],
      ["environment-board", query.environmentId],
    ];
  }
  const seen = new Set<string>();
  return keys.filter((k) => {
    const text = JSON.stringify(k);
    if (seen.has(text)) return false;
    seen.add(text);
    return true;
  });
}

/** The list's query keys, read when a change is made (the cache holds more by then). */
export function useListQueryKeys(columnId?: number | string): () => QueryKey[] {
  const client = useQueryClient();
  const query = useListKanbanQueryContext();
  return useCallback(() => listQueryKeys(client, query, columnId), [client, query, columnId]);
}
