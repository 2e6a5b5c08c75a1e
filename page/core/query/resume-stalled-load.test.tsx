import { QueryClient, QueryClientProvider, useQuery } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it } from "vitest";
import { useResumeStalledLoad } from "./resume-stalled-load";

function List({ load }: { load: () => Promise<string[]> }) {
  const query = useQuery({ queryKey: ["list"], queryFn: load });
  useResumeStalledLoad(query, true);
  if (query.data === undefined) return <p>carregando</p>;
  return <p>{query.data.length === 0 ? "vazia" : query.data.join(",")}</p>;
}

const wrap = (client: QueryClient) => ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;

describe("a first load cancelled by a write", () => {
  it("is started again and ends with the list, never taken for an empty one", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    let calls = 0;
    const load = () => {
      calls += 1;
      return new Promise<string[]>((resolve) => setTimeout(() => resolve(["a", "b"]), 20));
    };
    render(<List load={load} />, { wrapper: wrap(client) });
    await waitFor(() => expect(client.getQueryState(["list"])?.fetchStatus).toBe("fetching"));
    // what a write does before patching the family
    await client.cancelQueries({ queryKey: ["list"] });
    expect(screen.getByText("carregando")).toBeTruthy();
    await waitFor(() => expect(screen.getByText("a,b")).toBeTruthy());
    expect(calls).toBe(2);
  });
});
