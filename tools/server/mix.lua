-- wrk: the app's three forms in the mix of a busy school (6 comments, 3
-- account updates, 1 deletion in 10). Comments and updates come from random
-- user ids; deletions name ids from a range that never posts, so each
-- deletion adds its own record and removes nothing: rows == posts taken.
local texts = {
  "%E8%80%81%E5%B8%88%E5%A5%BD%EF%BC%8C%E8%BF%99%E9%A6%96%E8%AF%97%E7%9A%84%E6%8B%BC%E9%9F%B3%E6%9C%89%E8%AF%AF",
  "%E5%BA%8A%E5%89%8D%E6%98%8E%E6%9C%88%E5%85%89+%26userid%3D123+%2B%25%3D+100%25",
  "please+add+more+poems+by+Du+Fu",
}
local package = "packge=com.norvik.velmora"
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local threads = 0

function setup(thread)
  threads = threads + 1
  thread:set("seed", threads)
end

function init(args)
  math.randomseed(os.time() * 1000 + seed)
end

function request()
  local r = math.random(10)
  if r <= 6 then
    local body = package .. "&comment=" .. texts[math.random(#texts)] .. "&userid=" .. math.random(1000000000, 1999999999)
    return wrk.format("POST", "/app/addComment.php", headers, body)
  elseif r <= 9 then
    local body = package .. "&comment=" .. texts[math.random(#texts)] .. "&userid=" .. math.random(1000000000, 1999999999)
    return wrk.format("POST", "/app/accountUpdate.php", headers, body)
  end
  local body = package .. "&userid=" .. math.random(3000000000, 3999999999)
  return wrk.format("POST", "/app/delAccount.php", headers, body)
end
