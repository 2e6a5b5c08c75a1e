import { beta } from "./beta";

export const alpha = (): string => `alpha then ${beta()}`;
