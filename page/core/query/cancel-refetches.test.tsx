import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it } from "vitest";
import { cancelRefetches } from "./cancel-refetches";

function List({ load }: { load: () => Promise<string[]> }) {
  const query = useQuery({ queryKey: ["list"], queryFn: load });
  if (query.data === undefined) return <p>carregando</p>;
  return <p>{query.data.length === 0 ? "vazia" : query.data.join(",")}</p>;
}

const wrap = (client: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

describe("a write canceling the reads of a family", () => {
  it("leaves a first load running, which ends with the list", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    let calls = 0;
    const load = () => {
      calls += 1;
      return new Promise<string[]>((resolve) => setTimeout(() => resolve(["a", "b"]), 20));
    };
    render(<List load={load} />, { wrapper: wrap(client) });
    await waitFor(() => expect(client.getQueryState(["list"])?.fetchStatus).toBe("fetching"));
    await cancelRefetches(client, ["list"]);
    expect(client.getQueryState(["list"])?.fetchStatus).toBe("fetching");
    await waitFor(() => expect(screen.getByText("a,b")).toBeTruthy());
    expect(calls).toBe(1);
  });

  it("cancels a refetch of held data, so its answer cannot overwrite what the write draws", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    client.setQueryData(["list"], ["a"]);
    let resolveLoad: (value: string[]) => void = () => undefined;
    const refetch = client.fetchQuery({ queryKey: ["list"], queryFn: () => new Promise<string[]>((resolve) => (resolveLoad = resolve)), staleTime: 0 });
    await cancelRefetches(client, ["list"]);
    client.setQueryData(["list"], ["a", "drawn"]);
    resolveLoad(["a", "old"]);
    await refetch.catch(() => undefined);
    expect(client.getQueryData(["list"])).toEqual(["a", "drawn"]);
  });
});
