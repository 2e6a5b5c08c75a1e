import { apiClient } from "../../core/api";
import { notificationSchemas, type InboxStatus, type NotificationPage } from "./records";

/** The inbox calls; each POST sends an empty object. */
export const notificationService = {
  async getAll(page = 1, status?: InboxStatus, enterpriseUuid?: string): Promise<NotificationPage> {
    const params: Record<string, string | number> = { page };
    if (status) params.status = status;
    if (enterpriseUuid) params.enterprise_uuid = enterpriseUuid;
    const answer = await apiClient.get<{ data?: unknown }>("notifications", { params });
    return notificationSchemas().notificationPageSchema.parse(answer.data?.data);
  },
  verify: (id: number) => apiClient.post(`notifications/${id}/verify`, {}).then(() => undefined),
  verifyAll: () => apiClient.post("notifications/verify-all", {}).then(() => undefined),
  archive: (id: number) => apiClient.post(`notifications/${id}/archive`, {}).then(() => undefined),
  archiveAll: () => apiClient.post("notifications/archive-all", {}).then(() => undefined),
  unarchive: (id: number) => apiClient.post(`notifications/${id}/unarchive`, {}).then(() => undefined),
  unarchiveAll: () => apiClient.post("notifications/unarchive-all", {}).then(() => undefined),
};

export const notificationKeys = {
  all: ["notifications"] as const,
  page: (page: number, status: InboxStatus | undefined, companyUuid: string | undefined) => ["notifications", page, status ?? null, companyUuid ?? null] as const,
  infinite: (status: InboxStatus | undefined, companyUuid: string | undefined) => ["notifications", "infinite", status ?? null, companyUuid ?? null] as const,
};
