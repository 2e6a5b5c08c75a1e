import "fake-indexeddb/auto";
import { QueryClient, useIsRestoring, useQuery } from "@tanstack/react-query";
import { persistQueryClientSave } from "@tanstack/react-query-persist-client";
import { render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { localDb } from "../db";
import { PERSIST_BUSTER, PERSIST_KEY, persistOptions, queryPersister } from "./persistence";

/** A snapshot holding the company list, as a last visit left it. */
async function storeSnapshot() {
  const client = new QueryClient();
  client.setQueryData(["enterprises"], "Demo guardada");
  await persistQueryClientSave({ queryClient: client, persister: queryPersister, buster: PERSIST_BUSTER, dehydrateOptions: persistOptions.dehydrateOptions });
  await vi.waitFor(async () => expect(await localDb.queryCache.get(PERSIST_KEY)).toBeDefined());
}

/** The provider as a fresh page loads it: its restore has not begun. */
const freshProvider = async () => {
  vi.resetModules();
  return import("./QueryProvider");
};

function Companies({ fetch, passes }: { fetch: () => Promise<string>; passes: boolean[] }) {
  passes.push(useIsRestoring());
  const { data } = useQuery({ queryKey: ["enterprises"], queryFn: fetch, staleTime: Infinity });
  return <p>{data ?? "nada"}</p>;
}

describe("the persisted query cache's provider", () => {
  beforeEach(async () => {
    await localDb.queryCache.clear();
    await storeSnapshot();
  });

  it.each([
    ["restored before the first render, the views draw with the snapshot and never in a restoring pass", true],
    ["mounted before the restore is in, the queries wait for it and then show the snapshot", false],
  ])("%s", async (_name, restoredFirst) => {
    const { QueryProvider, restoreQueryCache } = await freshProvider();
    if (restoredFirst) await restoreQueryCache();
    const fetch = vi.fn(async () => "Demo do serviço");
    const passes: boolean[] = [];
    render(
      <QueryProvider>
        <Companies fetch={fetch} passes={passes} />
      </QueryProvider>,
    );
    expect(await screen.findByText("Demo guardada")).toBeTruthy();
    expect(fetch).not.toHaveBeenCalled();
    expect(passes.includes(true)).toBe(!restoredFirst);
    expect(passes.at(-1)).toBe(false);
  });

  it("writes the cache back once restored", async () => {
    const { QueryProvider, restoreQueryCache } = await freshProvider();
    await restoreQueryCache();
    const { queryClient } = await import("./query-client");
    render(
      <QueryProvider>
        <p>pronto</p>
      </QueryProvider>,
    );
    await screen.findByText("pronto");
    queryClient.setQueryData(["enterprises"], "Demo nova");
    await vi.waitFor(async () => expect((await localDb.queryCache.get(PERSIST_KEY))?.value).toContain("Demo nova"));
  });
});
