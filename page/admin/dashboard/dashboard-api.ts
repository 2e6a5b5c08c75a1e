import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { adminApiClient } from "../session";
import type { Period } from "./period";

export interface SignupPoint {
  date: string;
  count: number;
}

export interface AdminSignups {
  total: number;
  series: SignupPoint[];
}

const record = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});

export function parseSignups(value: unknown): AdminSignups {
  const raw = record(value);
  const series = Array.isArray(raw.series) ? raw.series : [];
  return {
    total: typeof raw.total === "number" ? raw.total : 0,
    series: series.flatMap((point) => {
      const p = record(point);
      return typeof p.date === "string" ? [{ date: p.date, count: typeof p.count === "number" ? p.count : 0 }] : [];
    }),
  };
}

export const adminDashboardApi = {
  async signups(period: Period): Promise<AdminSignups> {
    return parseSignups((await adminApiClient.get("/admin/dashboard/signups", { params: { from: period.from, to: period.to } })).data);
  },
};

export const useAdminSignups = (period: Period) =>
  useQuery({
    queryKey: ["admin", "dashboard", "signups", { from: period.from, to: period.to }],
    queryFn: () => adminDashboardApi.signups(period),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
    // an emptied date field asks for nothing until it is set again
    enabled: period.from !== "" && period.to !== "",
  });
