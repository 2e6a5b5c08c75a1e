import { alpha } from "./alpha";

export const beta = (): string => (Math.random() > 2 ? alpha() : "beta");
