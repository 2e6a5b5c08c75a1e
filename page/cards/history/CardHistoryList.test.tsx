import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeAll, describe, expect, it } from "vitest";
import { API, HttpResponse, http, serviceForSuite } from "../../core/testing/service-stand-in";
import { i18n, translationsReady } from "../../core/translations";
import { CardHistoryList } from "./CardHistoryList";

const service = serviceForSuite();
const UUID = "0b6f3c1e-6d1b-4b7e-9a51-2f1d0c9e7a11";
const entries = (count: number) =>
  Array.from({ length: count }, (_, i) => ({ id: i + 1, type: "alter", field: "title", old_value: `A${i}`, new_value: `B${i}`, created_at: `2027-03-01 10:${String(i).padStart(2, "0")}:00` }));

beforeAll(async () => {
  await translationsReady;
  await i18n.changeLanguage("pt-BR");
});

describe("the history tab", () => {
  it("fetches the whole history when more is asked for, even right after the details seeded the first entries", async () => {
    service.use(http.get(`${API}/card/${UUID}/history`, () => HttpResponse.json({ data: entries(12) })));
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    // what the details read seeds: the newest five, fresh
    client.setQueryData(["cardHistory", UUID], entries(12).slice(7));
    render(
      <QueryClientProvider client={client}>
        <CardHistoryList cardUuid={UUID} order="desc" totalCount={12} />
      </QueryClientProvider>,
    );
    expect(screen.getAllByRole("listitem")).toHaveLength(5);
    await userEvent.click(screen.getByRole("button", { name: /Ver mais histórico.*7 anteriores/ }));
    expect(await screen.findByText(/'A0' para 'B0'/)).toBeTruthy();
    expect(screen.getAllByRole("listitem")).toHaveLength(12);
    expect(service.sent.filter((r) => r.path === `/card/${UUID}/history`)).toHaveLength(1);
  });
});
