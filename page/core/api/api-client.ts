import { createApiClient } from "./client";

/** The page's single HTTP client for the service API. */
export const apiClient = createApiClient();
