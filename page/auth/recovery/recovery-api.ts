import { apiClient, toApiError } from "../../core/api";
import { parseAuthSession, type AuthSession } from "../types";

async function normalised<T>(call: () => Promise<T>): Promise<T> {
  try {
    return await call();
  } catch (failure) {
    throw toApiError(failure);
  }
}

export const recoverAccountService = {
  requestRecovery: (email: string) => normalised(async () => void (await apiClient.post("account/request-recovery", { email }))),
  validateRecoveryCode: (email: string, token: string) => normalised(async () => void (await apiClient.post("account/recover/validate", { email, token }))),
  recoverAccount: (body: { email: string; token: string } | { uuid: string; token: string }) =>
    normalised(async (): Promise<AuthSession> => parseAuthSession((await apiClient.post("account/recover", body)).data)),
};
