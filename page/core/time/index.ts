export { parseWireTime, toWireTime, setDisplayZone, displayZone, inDisplayZone, formatWireTime } from "./wire-time";
