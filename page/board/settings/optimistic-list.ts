// The settings tabs' lists change at once on screen: the new list is shown,
// the write sent, and the old list comes back when the write fails.
import { cancelRefetches } from "../../core/query";
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { toast } from "../../core/ui";

let temporary = 0;
/** A negative id for a row the service has not answered yet. */
export const temporaryId = () => -Date.now() - ++temporary;

export interface ListChange<T> {
  next: T[];
  send: () => Promise<unknown>;
  /** The success toast; none for quiet edits such as a rename. */
  done: string | null;
  failed: string;
  /** Runs after the write either way (the refetches). */
  settle: () => Promise<unknown>;
}

export async function changeListAtOnce<T>(client: QueryClient, key: QueryKey, { next, send, done, failed, settle }: ListChange<T>): Promise<void> {
  const before = client.getQueryData<T[]>(key) ?? [];
  await cancelRefetches(client, key);
  client.setQueryData(key, next);
  try {
    await send();
    if (done) toast.success(done);
  } catch {
    client.setQueryData(key, before);
    toast.error(failed);
  } finally {
    await settle();
  }
}
